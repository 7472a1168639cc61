#pragma once

#include <stdexcept>

#include "config/tables/config_finder.h"

namespace OrvixStatic {

/// The row of `Row`'s table whose key is in the field of `base` that is called `keyName`: "id" or "key".
template <KeyedById Row>
Ref<Row> JoinedRow(const GenericClassInt& base, std::string_view keyName) {
    if (keyName != "id" && keyName != "key") throw std::invalid_argument("no key field " + std::string(keyName));
    return ConfigFinder<Row>::Find(keyName == "id" ? base.id : base.key);
}

/// A row, which must not be null, with its partners in one to three more tables; null where a table has none.
template <class... Rows>
class Config;

template <class Row1, class Row2>
class Config<Row1, Row2> : public Object {
public:
    explicit Config(const Ref<Row1>& baseItem, std::string_view keyName2 = "id")
        : cfg1(baseItem), cfg2(JoinedRow<Row2>(*baseItem, keyName2)) {}

    Ref<Row1> cfg1;
    Ref<Row2> cfg2;
};

template <class Row1, class Row2, class Row3>
class Config<Row1, Row2, Row3> : public Config<Row1, Row2> {
public:
    explicit Config(const Ref<Row1>& baseItem, std::string_view keyName2 = "id", std::string_view keyName3 = "id")
        : Config<Row1, Row2>(baseItem, keyName2), cfg3(JoinedRow<Row3>(*baseItem, keyName3)) {}

    Ref<Row3> cfg3;
};

template <class Row1, class Row2, class Row3, class Row4>
class Config<Row1, Row2, Row3, Row4> : public Config<Row1, Row2, Row3> {
public:
    explicit Config(const Ref<Row1>& baseItem, std::string_view keyName2 = "id", std::string_view keyName3 = "id",
                    std::string_view keyName4 = "id")
        : Config<Row1, Row2, Row3>(baseItem, keyName2, keyName3), cfg4(JoinedRow<Row4>(*baseItem, keyName4)) {}

    Ref<Row4> cfg4;
};

/// Looks a row up together with its partners in other tables.
template <class BaseRow, class... FurtherRows>
class CombineConfigFinder {
public:
    /// Takes a key name per further row class, or none for "id". Null when the base row is missing.
    template <class... KeyNames>
    static Ref<Config<BaseRow, FurtherRows...>> Find(std::uint32_t key, const KeyNames&... keyNames) {
        const Ref<BaseRow> base = ConfigFinder<BaseRow>::Find(key);
        return base ? Make<Config<BaseRow, FurtherRows...>>(base, keyNames...) : nullptr;
    }
};

}  // namespace OrvixStatic
