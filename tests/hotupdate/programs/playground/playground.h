/*
 * Declares game types whose members cover many shapes of parameter, result and field: overloads,
 * default arguments, out parameters, spans, containers, delegates and signals. Overloaded
 * operations log or return a short text that names the one that ran, so a test can read the choice
 * from the outcome. Unit keeps its state per object, while World has static operations and static
 * fields that all callers share.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/bytes.h"
#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"
#include "platform/frame/routine.h"
#include "platform/math/vector.h"

/// A small game with one declaration of each shape that the module must be able to use.
namespace Play {

// Angry is 5, so the values 1 to 4 have no name, and a conversion that counts positions instead of
// values would show.
enum class EMood { Calm, Angry = 5 };
enum class EColour { Red, Blue };

struct Loot {
    int id = 0;
    std::string name;
    std::vector<int> tags;
};

/// A class that is no `Object`, and so can only be lent.
class Hit {
public:
    int damage = 0;
};

// Both constructors raise s_alive and the destructor lowers it, so the count shows whether units
// are released. A constructor that is replaced or that throws breaks this pairing.
class Unit : public Object {
public:
    Unit();
    explicit Unit(std::string name, int health = 10);
    ~Unit() override;

    int Health() const { return m_health; }
    void SetHealth(int health) { m_health = health; }
    virtual std::string Cry() const { return "hello"; }
    virtual void Update([[maybe_unused]] float seconds) {}
    // Calls the virtual Cry twice, so an override or a replacement shows up two times in the
    // result.
    std::string CryTwice() const { return Cry() + Cry(); }

    // The three overloads append different marks to m_log, which records both the choice and the
    // order: a float and then two ints leave "f;ii;".
    void SetValue(float) { m_log += "f;"; }
    void SetValue(int, int) { m_log += "ii;"; }
    void SetValue(float, float) { m_log += "ff;"; }

    std::vector<int>& Scores() { return m_scores; }
    std::vector<int>& Row(int key) { return m_rows[key]; }
    // The reference points into m_hits and is valid until the vector next grows; a caller must not
    // keep it across another AddHit.
    Hit& AddHit(Vector3) { return m_hits.emplace_back(); }

    static inline int s_alive = 0;

    std::string m_name;
    std::string m_log;
    EMood m_mood = EMood::Calm;
    Vector3 m_position;
    Value m_coins;
    Loot m_loot;
    std::optional<int> m_level;
    std::vector<int> m_scores;
    std::vector<Loot> m_bag;
    std::vector<Hit> m_hits;
    std::vector<Ref<Unit>> m_followers;
    std::array<int, 2> m_pair = {};
    OrderedMap<int, std::vector<int>> m_rows;
    std::map<std::string, int> m_counts;
    std::set<int> m_marks;
    Any m_anything;
    Delegate<int(int, const std::string&)> m_rating;
    Signal<Unit&, int> onHurt;

private:
    int m_health = 10;
};

class IWatcher {
public:
    virtual ~IWatcher() = default;
    virtual void OnHit(Unit& unit, Hit& hit, Value coins, std::vector<int>& effects) = 0;
    virtual void OnLeave() = 0;
};

class ITicker {
public:
    virtual ~ITicker() = default;
    virtual void Tick(float seconds, float speed) = 0;
};

class World {
public:
    static int Twice(int value);
    static int Quadruple(int value);
    static int Divide(int dividend, int divisor);
    static bool TryHalve(int value, int& half);
    static int Sum(std::span<const int> numbers);
    static void Collect(std::vector<int>& into);
    static std::string Greet(std::string_view name, const std::string& greeting = "Hello");
    static Bytes Reversed(ByteView bytes);
    // The addition is unsigned and 64 bits wide, so ids above the exact range of a double must
    // arrive whole, and the largest id wraps to 0.
    static std::uint64_t NextId(std::uint64_t id) { return id + 1; }
    static std::string TypeName(const Any& value) { return value.Type().Name(); }
    static std::string NameOfType(TypeId type) { return type.FullName(); }
    static std::vector<Unit*> Everyone();
    /// Makes a unit and uses it, all from the file that defines them both.
    static std::string Parade();
    static void Start(const Routine& routine) { routine.Start(); }

    // The overloads ignore their argument and name its type, so the result tells which one a call
    // from the module picked.
    static std::string Which(int) { return "int"; }
    static std::string Which(std::uint32_t) { return "uint"; }
    static std::string Which(float) { return "float"; }
    static std::string Which(const std::string&) { return "text"; }
    static std::string Which(Unit&) { return "unit"; }
    static std::string Which(Vector3) { return "vector"; }
    /// A plain number suits both as well.
    static std::string Paint(EMood) { return "mood"; }
    static std::string Paint(EColour) { return "colour"; }

    /// Runs `action` on another thread, and waits for it.
    static void RunOnWorker(const Action& action);

    static std::vector<Ref<IWatcher>> s_watchers;
    static std::vector<Ref<Unit>> s_units;
    static Ref<ITicker> s_ticker;
    static Action s_action;
    static Any s_kept;
};

}  // namespace Play
