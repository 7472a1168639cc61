/*
 * Loads configuration tables and answers lookups by a row class known at run time. RegisterTable
 * has to file a table's header first; a load then goes from the name to that header, reads the
 * JSON text, lets the header's delegate make the table, fills it and puts it into m_allConfig at
 * the slot given by its ID. Lookups compute the same slot from the type and ask the table found
 * there, so one that is not loaded gives null or an empty list. Load errors leave as exceptions
 * that carry the table's name.
 */
#include "config/tables/config_manager.h"

#include <iterator>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/logging/odebug.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/routine.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixStatic {

OrderedMap<std::string, Ref<TableHeaderItem>> ConfigManagerBase::TableHeader;

namespace {

// The registry is static and outlives a game reset unless it is emptied here; a leftover name
// would make the next RegisterTable for it throw.
const ResetHook RESET(ResetStage::Game, [] { ConfigManagerBase::TableHeader.clear(); });

std::runtime_error TableError(const std::string& table, std::string_view problem) {
    return std::runtime_error(fmt::format("table \"{}\": {}", table, problem));
}

Ref<TableHeaderItem> HeaderOf(const std::string& table) {
    const Ref<TableHeaderItem>* header = FindValue(ConfigManagerBase::TableHeader, table);
    if (!header || !*header) throw TableError(table, "it is not registered");
    return *header;
}

std::string ReadTableText(const std::string& table) {
    const std::string resource = "resources/@staticjson/" + table + ".json";
    std::optional<std::string> text = OrvixResourceMgr::Instance().LoadString(resource);
    if (!text) throw TableError(table, resource + " is missing");
    return std::move(*text);
}

Ref<ConfigBase> ParseTable(const TableHeaderItem& header, std::string_view json) {
    const TableDocument rows = TableDocument::parse(json);
    const Ref<ConfigBase> table = header.m_createDelegate ? header.m_createDelegate() : nullptr;
    if (!table) throw std::runtime_error("its factory made no table");
    table->Init(rows, header.m_strList);
    return table;
}

}  // namespace

void ConfigManagerBase::RegisterTable(const std::string& name, const Ref<TableHeaderItem>& header) {
    if (!TableHeader.try_emplace(name, header).second) throw TableError(name, "it is registered already");
}

void ConfigManagerBase::InitConfig(const std::string& name) {
    HeaderOf(name);  // An unknown name is reported as such, not as a missing file.
    InitConfigFromText(name, ReadTableText(name));
}

void ConfigManagerBase::InitConfigFromText(const std::string& name, std::string_view json) {
    // Stays outside the try block, as its error carries the table's name already and would get it
    // twice.
    const Ref<TableHeaderItem> header = HeaderOf(name);
    try {
        // The table is parsed whole before the slot is touched, so a failure keeps the earlier
        // table in place.
        Ref<ConfigBase> table = ParseTable(*header, json);
        const auto slot = static_cast<std::size_t>(table->GetID());
        // Slots skipped by the growth hold null: with three slots, ID 5 grows the vector to six
        // and leaves 3 and 4 as not loaded.
        if (slot >= m_allConfig.size()) m_allConfig.resize(slot + 1);
        m_allConfig.at(slot) = std::move(table);
    } catch (const std::exception& error) {
        throw TableError(name, error.what());
    }
}

Ref<ConfigBase> ConfigManagerBase::GetOfType(TypeId rowClass) const {
    const auto slot = static_cast<std::size_t>(ConfigID::IDOfType(rowClass));
    return slot < m_allConfig.size() ? m_allConfig[slot] : nullptr;
}

Ref<ConfigItem> ConfigManagerBase::FindOfType(TypeId rowClass, std::uint32_t key) const {
    const Ref<ConfigBase> table = GetOfType(rowClass);
    return table ? table->RowWithId(key) : nullptr;
}

Ref<ConfigItem> ConfigManagerBase::FindByNameOfType(TypeId rowClass, std::string_view name) const {
    const Ref<ConfigBase> table = GetOfType(rowClass);
    return table ? table->RowNamed(name) : nullptr;
}

std::vector<Ref<ConfigItem>> ConfigManagerBase::GetAllOfType(TypeId rowClass) const {
    const Ref<ConfigBase> table = GetOfType(rowClass);
    return table ? table->Rows() : std::vector<Ref<ConfigItem>>();
}

void ConfigManagerBase::ClearConfigOfType(TypeId rowClass) {
    if (const Ref<ConfigBase> table = GetOfType(rowClass)) table->Clear();
}

Routine ConfigManager::LoadAllConfig(Delegate<void(float)> progress) {
    // Taken once before the loop, so each logged cost is the time since loading began, not that of
    // one table alone.
    const float start = FrameClock::RealTime();
    // By position, since the module may change the registry between two frames.
    for (std::size_t i = 0; i < TableHeader.size(); ++i) {
        const std::string name = std::next(TableHeader.begin(), static_cast<std::ptrdiff_t>(i))->first;
        InitConfig(name);
        ODebug::Log(fmt::format("{} cost {:.7G}", name, FrameClock::RealTime() - start), false);
        if (progress) progress(1.0f);
        co_await Wait::NextFrame();
    }
}

}  // namespace OrvixStatic
