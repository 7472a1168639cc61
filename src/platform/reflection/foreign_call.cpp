#include "platform/reflection/foreign_call.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/process_state.h"
#include "platform/reflection/describe.h"

namespace reflection {
namespace {

constexpr std::size_t KEPT_RESULTS = 256;

std::mutex keptMutex;
std::deque<Box> keptResults;

const ResetHook reset(ResetStage::Game, [] { std::deque<Box>().swap(keptResults); });

Box Keep(Box result) {
    Box oldest;  // Freed after the lock is released, since a destructor may call out.
    const std::scoped_lock lock(keptMutex);
    if (keptResults.size() == KEPT_RESULTS) {
        oldest = std::move(keptResults.front());
        keptResults.pop_front();
    }
    return keptResults.emplace_back(std::move(result));
}

Box CallForValue(Callable& callable, const Signature& signature, Arguments arguments, const Type& type) {
    Box result = callable.Call({{"", &type, Passing::Value}, signature.parameters}, arguments);
    if (!result && type.kind != Kind::Void) throw std::runtime_error(std::string("No ") + type.name + " was returned");
    return result;
}

Box CallForInstance(Callable& callable, const Signature& signature, Arguments arguments) {
    const Type& type = *signature.result.type;
    const PointerType pointer = describe::Pointer<void*>(type.name, &type);
    Box instance = pointer.get(CallForValue(callable, signature, arguments, pointer).get());
    if (!instance) throw std::runtime_error(std::string("No ") + type.name + " was returned");
    return instance;
}

template <class View, class Owner>
Box ViewOf(const Box& owner) {
    return std::make_shared<View>(*static_cast<const Owner*>(Keep(owner).get()));
}

}  // namespace

Box CallKeepingResult(Callable& callable, const Signature& signature, Arguments arguments) {
    const Type& type = *signature.result.type;
    if (type.kind == Kind::Void) return callable.Call(signature, arguments);
    if (type.kind == Kind::StringView) {
        const Type& text = BuiltinType(Kind::String);
        return ViewOf<std::string_view, std::string>(CallForValue(callable, signature, arguments, text));
    }
    if (type.kind == Kind::ByteView) {
        return ViewOf<ByteView, Bytes>(CallForValue(callable, signature, arguments, BYTES_TYPE));
    }
    if (signature.result.passing == Passing::Value) return CallForValue(callable, signature, arguments, type);
    if (type.kind == Kind::Class || type.kind == Kind::Opaque) return CallForInstance(callable, signature, arguments);
    return Keep(CallForValue(callable, signature, arguments, type));
}

}  // namespace reflection
