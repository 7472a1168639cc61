#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A text in simplified Chinese, under its text id.
class ResCNSTextItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string str = Column(str);
};

/// A text in traditional Chinese, under its text id.
class ResCNTTextItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string str = Column(str);
};

/// A text in English, under its text id.
class ResENTextItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string str = Column(str);
};

/// A text of no particular language, under its text id.
class ResTextItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string str = Column(str);
};

/// The text of an error code, in simplified Chinese.
class ResCNSErrCodeItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string text = Column(text);
};

/// The text of an error code, in traditional Chinese.
class ResCNTErrCodeItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string text = Column(text);
};

/// The text of an error code, in English.
class ResENErrCodeItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string text = Column(text);
};

/// The text of an error code, of no particular language.
class ResErrCodeItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string text = Column(text);
};

/// Two parts for random player names.
class ResNameItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string firstName = Column(firstName);
    std::string secondName = Column(secondName);
};

/// A forbidden word. It is kept in `name`, so that a lookup by name finds it.
class ResTabooWordItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    ResTabooWordItem() { Column(name); }
};
