#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "runestones/rune_stone_effector.h"

class BuffData;

namespace OrvixLogic {

/// What the factory hands a suit's constructor: its type and its row's two texts.
struct SuitRow {
    ERuneStoneEffectType type = ERuneStoneEffectType::Invalid;
    std::string param;   ///< `effect_param`: one "|" piece per level index, each of one or more "," values.
    std::string effect;  ///< The row's effect template name; only the execute and resonate suits use it.
};

/// The owner bookkeeping that every suit effect shares; a suit derives from `MonsterBoundSuit` or `TowerBoundSuit`,
/// not from this.
///
/// Owners are tower ids (a tower row's id is also its unit's `m_id`), kept in the order they came, each with its level
/// index: level + 3 × quality − 3, so that `effect_param`'s nine pieces are the Rare suits of 3, 4 and 5 stones, then
/// the Epic ones, then the Legendary ones. The suit is hooked into the battle exactly while it has an owner: the first
/// `_Add` calls `Regist`, the removal of the last owner `Deregist`.
///
/// A suit reads its row in its constructor, with `ParamColumn` and `FetchBuff`. A row it cannot use (a piece that is
/// no number, a missing buff row) is logged there and leaves the suit unusable, and the factory then gives none: the
/// tower gets no suit effect. A level index without a piece (a `Normal` stone's, or past a short row) is logged and
/// adds no owner.
class RuneStoneSuit : public Object, public IRuneStoneEffector {
public:
    /// Which of the optional delegates the suit sets; `Add` and `Remove` are always set.
    enum ESuitDelegates : unsigned { NoDelegates = 0, WithUpdate = 1, WithReborn = 2 };

    const AddAction& Add() const override { return m_add; }
    void SetAdd(AddAction value) override { m_add = std::move(value); }
    const RemoveAction& Remove() const override { return m_remove; }
    void SetRemove(RemoveAction value) override { m_remove = std::move(value); }
    const RebornAction& OnReborn() const override { return m_onReborn; }
    void SetOnReborn(RebornAction value) override { m_onReborn = std::move(value); }
    const UpdateAction& OnUpdate() const override { return m_onUpdate; }
    void SetOnUpdate(UpdateAction value) override { m_onUpdate = std::move(value); }

    /// An owner already listed, or one whose level index has no piece, is passed over.
    void _Add(int ownerId, int level, EItemQuality quality);
    /// Nothing for an id that is no owner.
    void _Remove(int ownerId);
    /// Only called when the suit asked for them.
    virtual void _OnReborn() {}
    virtual void _OnUpdate([[maybe_unused]] float deltaTime) {}

    /// False when the constructor could not read the row or a buff it needs.
    bool IsUsable() const { return m_bUsable; }
    ERuneStoneEffectType Type() const { return m_eType; }
    const std::vector<int>& OwnerIdList() const { return m_ownerIdList; }
    /// The level index of each owner, at its owner's position.
    const std::vector<int>& OwnerLevelList() const { return m_ownerLevelList; }
    /// The number of `effect_param` pieces, which bounds the level indexes.
    int LevelCount() const { return static_cast<int>(m_paramPieces.size()); }

    /// level + 3 × quality − 3; negative for a `Normal` suit.
    static int LevelIndex(int level, EItemQuality quality);

protected:
    /// Points `Add` and `Remove` at `_Add` and `_Remove`, and those of `OnUpdate` and `OnReborn` that `delegates`
    /// names at `_OnUpdate` and `_OnReborn`; splits the row's parameter into its pieces.
    RuneStoneSuit(const SuitRow& row, unsigned delegates);

    virtual void Regist() = 0;
    virtual void Deregist() = 0;
    /// After the owner at `index` was appended, before a first owner's `Regist`. False refuses it: it is taken out
    /// again.
    virtual bool OnOwnerAdded([[maybe_unused]] int index) { return true; }
    /// Before the owner at `index` is taken out.
    virtual void OnOwnerRemoving([[maybe_unused]] int index) {}

    /// The owner's position, or −1.
    int OwnerIndex(int towerId) const;
    /// The highest level index among the owners, at least 0.
    int HighestLevel() const;

    /// Value `column` of every piece, as a float; an unusable suit, with a log line, when a piece lacks it or it is no
    /// number. Values are plain: 1.5 multiplies by 1.5.
    std::vector<float> ParamColumn(int column);
    /// The same for a value written in percent: 20 gives 0.2.
    std::vector<float> ParamPercentColumn(int column);
    /// The same for a value written as a whole number.
    std::vector<int> ParamIntColumn(int column);
    /// The buff row of a full table id; null, and an unusable suit with a log line, when there is none.
    Ref<BuffData> FetchBuff(int id);
    /// Marks the suit unusable, with a log line naming it and the reason.
    void Refuse(std::string_view reason);

    /// The entry of a per-level list at an owner's level index; 0 past its end, which `_Add` keeps from happening.
    template <class T>
    static T AtLevel(const std::vector<T>& values, int level) {
        return level >= 0 && level < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(level)] : T();
    }

    std::vector<int> m_ownerIdList;
    std::vector<int> m_ownerLevelList;

private:
    /// The text of value `column` of piece `piece`, or null with the suit refused.
    const std::string* ParamText(std::size_t piece, int column);

    ERuneStoneEffectType m_eType;
    std::vector<std::vector<std::string>> m_paramPieces;
    bool m_bUsable = true;
    AddAction m_add;
    RemoveAction m_remove;
    RebornAction m_onReborn;
    UpdateAction m_onUpdate;
};

}  // namespace OrvixLogic
