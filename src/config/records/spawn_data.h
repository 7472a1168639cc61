#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

class SpawnContentItem;

/// The waves of a range of levels on a map, as keys of spawn sequences. The module builds these.
class SpawnContent : public Object {
public:
    explicit SpawnContent(const SpawnContentItem& row);

    int m_iMapID;
    int m_iLevelMin;
    int m_iLevelMax;                       ///< Included.
    std::vector<int> m_bossSequenceArray;  ///< Never empty, nor is the next.
    std::vector<int> m_normalSequenceArray;
};

/// The monsters of one wave, in the order they come. The module builds these and puts them in `CommonDicConfig`.
class SpawnSequence : public Object {
public:
    /// From "monster,path|monster,path". Entries after the thirtieth are dropped unread.
    explicit SpawnSequence(const std::string& text);

    std::string m_rawStr;
    std::vector<int> m_spawnMonsterIDArray;
    std::vector<int> m_spawnMonsterPathArray;  ///< Each one's path, index for index.
    std::vector<int> m_validMonsterIDArray;    ///< Each id once, in order of first appearance.
};
