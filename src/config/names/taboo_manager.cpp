/*
 * Keeps the forbidden words in a trie and searches names and chat lines for them. Init normalizes
 * each word and hangs it below a root node for its first code unit; the searches pick a root in
 * m_allDic and walk down through the children. Two walks serve them: FirstWordEnd stops at the
 * first complete word, which is enough for a yes or no, and LongestWordEnd goes on to find how
 * much PassString must mask. Words and text only meet if both are normalized the same way.
 */
#include "config/names/taboo_manager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "config/rows/text_rows.h"
#include "config/tables/config_finder.h"
#include "platform/core/ordered_map.h"
#include "platform/text/unicode.h"

namespace {

using Tree = TabooManager::Tree;
using Nodes = std::unordered_map<int, Ref<Tree>>;

constexpr char16_t IDEOGRAPHIC_SPACE = 0x3000;
constexpr char16_t FIRST_FULL_WIDTH = 0xFF01;
constexpr char16_t LAST_FULL_WIDTH = 0xFF5E;

/// Only ASCII letters have a case here, so that a name is judged the same on every machine.
char16_t Normalized(char16_t unit) {
    // The wide space lies outside the full-width range below, so it needs its own case.
    if (unit == IDEOGRAPHIC_SPACE) return u' ';
    // Width is folded before case, so that a full-width capital gets both steps: 0xFF21 less
    // 0xFEE0 is 0x41, "A", which the next line makes "a".
    if (unit >= FIRST_FULL_WIDTH && unit <= LAST_FULL_WIDTH) unit -= FIRST_FULL_WIDTH - u'!';
    if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
    return unit;
}

// Each code unit gives exactly one, so a position found in the result is also valid in the
// unnormalized text. PassString relies on this.
std::u16string NormalizedUnits(std::string_view text) {
    std::u16string units = ToUtf16(text);
    std::ranges::transform(units, units.begin(), Normalized);
    return units;
}

const Tree* FindNode(const Nodes& nodes, char16_t unit) {
    const Ref<Tree>* node = FindValue(nodes, unit);
    return node ? node->get() : nullptr;
}

// The map owns the node, while the node holds its parent only weakly, so the two form no ownership
// cycle. Roots are made with a null parent.
Ref<Tree> NodeFor(Nodes& nodes, Tree* parent, int unit) {
    Ref<Tree>& node = nodes[unit];
    if (!node) node = Make<Tree>(Share(parent), unit);
    return node;
}

/// The position after `index`; 0 for any that lies before the text.
std::size_t After(int index) {
    return index < 0 ? 0 : static_cast<std::size_t>(index) + 1;
}

/// Walks down from `node` through the text from `position` on, and stops at the first end of a word: its position.
std::optional<std::size_t> FirstWordEnd(const Tree* node, std::u16string_view text, std::size_t position) {
    for (; position < text.size(); ++position) {
        const Tree* child = FindNode(node->children, text[position]);
        // A unit that continues no word is passed over and the node stays: with "ab" forbidden,
        // "a-b" still ends at position 2.
        if (!child) continue;
        if (child->bTaboo) return position;
        node = child;
    }
    return std::nullopt;
}

/// The same walk from a root at `start`, but on to the longest word, and blind to spaces.
std::optional<std::size_t> LongestWordEnd(const Tree* node, std::u16string_view text, std::size_t start) {
    std::optional<std::size_t> end;
    // A word of one code unit ends on the root itself, which the loop never looks at.
    if (node->bTaboo) end = start;
    for (std::size_t position = start + 1; position < text.size() && !node->children.empty(); ++position) {
        const Tree* child = text[position] == u' ' ? nullptr : FindNode(node->children, text[position]);
        if (!child) continue;
        // Keeps going after a hit: with "ab" and "abc" forbidden, "abxc" gives 1 first and then 3.
        // A node without children ends the loop, as nothing longer can follow.
        if (child->bTaboo) end = position;
        node = child;
    }
    return end;
}

/// Where the next word may begin. A space counts only as the very first code unit.
std::size_t NextRoot(const Nodes& roots, std::u16string_view text, std::size_t from) {
    std::size_t position = from;
    while (position < text.size() &&
           ((position > from && text[position] == u' ') || !FindNode(roots, text[position]))) {
        ++position;
    }
    return position;
}

}  // namespace

/// Frees level by level, since recursion through a very long word would overflow the stack.
TabooManager::Tree::~Tree() {
    std::vector<Nodes> levels;
    if (!children.empty()) levels.push_back(std::move(children));
    while (!levels.empty()) {
        const Nodes level = std::move(levels.back());
        levels.pop_back();
        for (const auto& [unit, node] : level) {
            // A count of 1 means that only this level holds the node, so it dies with the level.
            // Its children are moved out first, which leaves its own destructor nothing to descend
            // into. A node held elsewhere keeps its children.
            if (node.use_count() == 1) levels.push_back(std::exchange(node->children, {}));
        }
    }
}

// On the node for "a", position 0 of "abc" adds "b" and "c" and marks "c". If nothing follows the
// position, the node itself is marked.
void TabooManager::Tree::AddChildTree(int position, std::string_view word) {
    const std::u16string units = ToUtf16(word);
    Tree* node = this;
    for (std::size_t i = After(position); i < units.size(); ++i) {
        node = NodeFor(node->children, node, units[i]).get();
    }
    node->bTaboo = true;
}

bool TabooManager::Tree::CheckName(int index, std::string_view name) const {
    return FirstWordEnd(this, ToUtf16(name), After(index)).has_value();
}

bool TabooManager::Tree::FindChildTreeByChar(int index, std::string_view name, Ref<Tree>& child) const {
    const std::u16string units = ToUtf16(name);
    // A negative index turns into a huge position here and fails the range test, so it gives a
    // null child.
    const auto position = static_cast<std::size_t>(index);
    const Ref<Tree>* found = position < units.size() ? FindValue(children, units[position]) : nullptr;
    child = found ? *found : nullptr;
    return child != nullptr;
}

void TabooManager::Init() {
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<ResTabooWordItem>::GetAll()) {
        const std::string word = ToDBC(row->name);
        // The first unit picks the root and AddChildTree adds the rest. The test for an empty word
        // must come first, since front() needs at least one unit.
        if (!word.empty()) NodeFor(m_allDic, nullptr, ToUtf16(word).front())->AddChildTree(0, word);
    }
}

std::string TabooManager::ToDBC(std::string_view text) {
    return FromUtf16(NormalizedUnits(text));
}

bool TabooManager::Check_user_name_isTaboo(std::string_view name) const {
    const std::u16string text = NormalizedUnits(name);
    for (std::size_t start = 0; start < text.size(); ++start) {
        const Tree* root = FindNode(m_allDic, text[start]);
        // FirstWordEnd looks only at children, so the root's own mark is tested apart to catch
        // words of one code unit.
        if (root && (root->bTaboo || FirstWordEnd(root, text, start + 1))) return true;
    }
    return false;
}

std::string TabooManager::PassString(std::string_view content) const {
    const std::string_view line = content.substr(0, content.find('\n'));
    const std::u16string text = NormalizedUnits(line);
    // These start values stand for an empty mask; maskTo stays 0 until a word is found.
    std::size_t maskFrom = text.size();
    std::size_t maskTo = 0;
    for (std::size_t start = NextRoot(m_allDic, text, 0); start < text.size();) {
        const std::optional<std::size_t> end = LongestWordEnd(FindNode(m_allDic, text[start]), text, start);
        if (end) {
            maskFrom = std::min(maskFrom, start);
            maskTo = *end + 1;
        }
        // After a hit the search goes on behind the word, otherwise one unit further. With "ab"
        // forbidden, "xaybzab!" hits at 1 to 3 and at 5 to 6, and becomes "x******!", the "z"
        // between them masked too.
        start = NextRoot(m_allDic, text, end.value_or(start) + 1);
    }
    if (maskTo == 0) return std::string(line);
    // Masks the line as it was written, not its normalized form, with one "*" for each code unit.
    return FromUtf16(ToUtf16(line).replace(maskFrom, maskTo - maskFrom, maskTo - maskFrom, u'*'));
}

bool TabooManager::CheckIsTaboo(std::string_view name) const {
    const std::u16string text = ToUtf16(name);
    for (std::size_t start = 0; start < text.size(); ++start) {
        const Tree* root = FindNode(m_allDic, text[start]);
        if (root && FirstWordEnd(root, text, start + 1)) return true;
    }
    return false;
}

bool TabooManager::MatchTabooName(const Tree& node, int index, std::string_view name, int& cursor) const {
    const std::u16string text = ToUtf16(name);
    const std::optional<std::size_t> end = FirstWordEnd(&node, text, After(index));
    // On failure an index beyond the text would put the cursor before the place asked for, hence
    // the maximum: index 5 in a text of 3 gives 6.
    cursor = static_cast<int>(end.value_or(std::max(text.size(), After(index))));
    return end.has_value();
}

bool TabooManager::MatchChildTreeChar(const Tree& node, int index, std::string_view name, Ref<Tree>& child) const {
    return node.FindChildTreeByChar(index, name, child);
}

Ref<Tree> TabooManager::GetTreeChild(Tree& node, int unit) {
    return NodeFor(node.children, &node, unit);
}
