"""Leaves out the classes whose header is there before their source file, since tables for them would not link."""
import dataclasses


def without_unimplemented(project, headers, woven):
    """Gives the headers without those classes, and a line of the slot list for each."""
    definitions = [(name, each) for name in woven for each in project.scan(name).definitions]
    in_place = {(name, each.offset) for name, each in definitions}
    implemented = {each.qualifier[-1] for _, each in definitions if each.qualifier}
    records = [record for name in woven if name in headers for record in headers[name].records
               if record.name.split("::")[-1] not in implemented]

    missing = {record.name for record in records
               if any(not (each.pure or each.is_implicit or (record.header, each.offset) in in_place)
                      for each in record.operations)}
    while holders := {record.name for record in records if record.name not in missing and
                      any(part.name in missing for part in record.bases + [each.type for each in record.fields])}:
        missing |= holders

    kept = {name: dataclasses.replace(header, records=[each for each in header.records if each.name not in missing])
            for name, header in headers.items()}
    return kept, [f"{name.replace('::', '.')}\tnot bound: it has no source file" for name in sorted(missing)]
