#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/singleton_static.h"

/// Finds and masks the words of the forbidden-word table, which must be loaded before the first use.
///
/// A word matches even with other characters between its letters. A walk takes the first letter that continues a
/// word and never backtracks: with "ab" and "acd" forbidden, "acb" passes. Positions count UTF-16 code units.
class TabooManager : public SingletonStatic<TabooManager> {
public:
    /// A node of the trie of words: one code unit, behind those of its parents.
    class Tree : public Object {
    public:
        Tree(const Ref<Tree>& parentNode, int unit) : parent(parentNode), c(unit) {}
        ~Tree() override;

        /// Adds what `word` has after `position`, which is this node's, and marks its end.
        void AddChildTree(int position, std::string_view word);

        /// Whether a word goes on from here to its end in what `name` has after `index`.
        bool CheckName(int index, std::string_view name) const;

        /// Whether the code unit at `index` is a child, and which.
        bool FindChildTreeByChar(int index, std::string_view name, Ref<Tree>& child) const;

        const std::unordered_map<int, Ref<Tree>>& GetChildTree() const { return children; }

        Weak<Tree> parent;
        int c;
        std::unordered_map<int, Ref<Tree>> children;
        bool bTaboo = false;  ///< A word ends here.
    };

    void Init() override;

    /// The first nodes of all words, by code unit.
    const std::unordered_map<int, Ref<Tree>>& initial_tree() const { return m_allDic; }

    /// Half-width and in lower case, code unit for code unit. Words and texts are compared in this form.
    static std::string ToDBC(std::string_view text);

    /// The time grows with the square of the length.
    bool Check_user_name_isTaboo(std::string_view name) const;

    /// The first line of `content`, with a "*" for everything from the start of its first forbidden word to the end
    /// of its last.
    std::string PassString(std::string_view content) const;

    /// Takes the name as it stands, without `ToDBC`, and misses words of one code unit.
    bool CheckIsTaboo(std::string_view name) const;

    /// As the node's `CheckName`. Leaves `cursor` on the word's last letter, or else past the end of the name.
    bool MatchTabooName(const Tree& node, int index, std::string_view name, int& cursor) const;
    bool MatchChildTreeChar(const Tree& node, int index, std::string_view name, Ref<Tree>& child) const;

    /// Adds the child when there is none.
    Ref<Tree> GetTreeChild(Tree& node, int unit);

private:
    std::unordered_map<int, Ref<Tree>> m_allDic;
};
