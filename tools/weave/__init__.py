"""Writes the game's replacement slots, reflection tables and adaptors at build time. See docs/architecture.md.

project        the files, and what is remembered of them between runs
header_reader  what the headers declare (libclang), as the records of `model`
definitions    where functions are defined (by tokens alone, so a source file is never parsed)
unimplemented  which classes are only declared so far
catalog        the declared types: what kind each is, its name, its members
slots          which operation gets which slot, and the slot list
weaver         the copy of a file with its slot tests
bindings       the reflection tables, spelt by `thunks` and `adaptors`
"""
