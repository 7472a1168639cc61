/*
 * Copies a constant list of error codes into a shared map, from which the lookups then answer. The
 * constructor does the filling, so an instance must be made before the map is of use, and the map
 * must be emptied before another is made. Every instance reads the same map.
 */
#include "server_client/server_error_descrs.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"

namespace Drovik {

namespace {

struct Row {
    std::uint16_t id;
    const char* name;
    const char* descr;
};

// The ids must differ, or the constructor throws at the second of a pair.
constexpr Row ERRORS[] = {
    {0, "SUCCESS", "成功。"},
    {1, "SERVER_ERR_SRV_NO_READY", "服务器没有准备好。"},
    {2, "SERVER_ERR_SRV_OVERLOAD", "服务器负载过重。"},
    {3, "SERVER_ERR_ILLEGAL_LOGIN", "链接中断，请重新登录"},
    {4, "SERVER_ERR_NAME_PASSWORD", "用户名或者密码不正确。"},
    {5, "SERVER_ERR_NAME", "用户名不正确。"},
    {6, "SERVER_ERR_PASSWORD", "密码不正确。"},
    {7, "SERVER_ERR_ACCOUNT_CREATE_FAILED", "创建账号失败。"},
    {8, "SERVER_ERR_BUSY", "操作过于繁忙(例如：在服务器前一次请求未执行完毕的情况下连续N次创建账号)。"},
    {9, "SERVER_ERR_ACCOUNT_LOGIN_ANOTHER", "当前账号在另一处登录了。"},
    {10, "SERVER_ERR_ACCOUNT_IS_ONLINE", "账号已登陆。"},
    {11, "SERVER_ERR_PROXY_DESTROYED", "与客户端关联的proxy在服务器上已经销毁。"},
    {12, "SERVER_ERR_ENTITYDEFS_NOT_MATCH", "EntityDefs不匹配。"},
    {13, "SERVER_ERR_SERVER_IN_SHUTTINGDOWN", "服务器正在关闭中。"},
    {14, "SERVER_ERR_NAME_MAIL", "Email地址错误。"},
    {15, "SERVER_ERR_ACCOUNT_LOCK", "账号被冻结。"},
    {16, "SERVER_ERR_ACCOUNT_DEADLINE", "账号已过期。"},
    {17, "SERVER_ERR_ACCOUNT_NOT_ACTIVATED", "账号未激活。"},
    {18, "SERVER_ERR_VERSION_NOT_MATCH", "与服务端的版本不匹配。"},
    {19, "SERVER_ERR_OP_FAILED", "操作失败。"},
    {20, "SERVER_ERR_SRV_STARTING", "服务器正在启动中。"},
    {21, "SERVER_ERR_ACCOUNT_REGISTER_NOT_AVAILABLE", "未开放账号注册功能。"},
    {22, "SERVER_ERR_CANNOT_USE_MAIL", "不能使用email地址。"},
    {23, "SERVER_ERR_NOT_FOUND_ACCOUNT", "找不到此账号。"},
    {24, "SERVER_ERR_DB", "数据库错误(请检查dbmgr日志和DB)。"},
    {25, "SERVER_ERR_USER1", "用户自定义错误码1。"},
    {26, "SERVER_ERR_USER2", "手机号格式不对"},
    {27, "SERVER_ERR_USER3", "注册人数达到限制"},
    {28, "SERVER_ERR_USER4", "服务器未开启，正在维护中"},
    {29, "SERVER_ERR_USER5", "登录错误"},
    {30, "SERVER_ERR_USER6", "用户自定义错误码6。"},
    {31, "SERVER_ERR_USER7", "用户自定义错误码7。"},
    {32, "SERVER_ERR_USER8", "用户自定义错误码8。"},
    {33, "SERVER_ERR_USER9", "用户自定义错误码9。"},
    {34, "SERVER_ERR_USER10", "用户自定义错误码10。"},
    {35, "SERVER_ERR_LOCAL_PROCESSING", "本地处理，通常为某件事情不由第三方处理而是由DVK服务器处理。"},
    {36, "SERVER_ERR_ACCOUNT_RESET_PASSWORD_NOT_AVAILABLE", "未开放账号重置密码功能。"},
    {37, "SERVER_ERR_ACCOUNT_LOGIN_ANOTHER_SERVER", "当前账号在其他服务器登陆了。"},
};

// Without this, the first instance made after a reset would throw, as the old rows would still be
// there.
const ResetHook resetTable(ResetStage::Game, [] { ServerErrorDescrs::serverErrs.clear(); });

}  // namespace

std::map<std::uint16_t, ServerErr> ServerErrorDescrs::serverErrs;

ServerErrorDescrs::ServerErrorDescrs() {
    for (const auto& [id, name, descr] : ERRORS) {
        // `try_emplace` leaves an existing entry alone and reports it. A second instance without a
        // `Clear` therefore fails at the first row, id 0, and the map stays as it was.
        if (!serverErrs.try_emplace(id, ServerErr{name, descr, id}).second) {
            throw std::logic_error(fmt::format("Server error {} is in the table already", id));
        }
    }
}

void ServerErrorDescrs::Clear() {
    // Empties the map for all instances. Those that exist do not refill it, so their lookups find
    // nothing until a new one is constructed.
    serverErrs.clear();
}

std::string ServerErrorDescrs::serverErrStr(std::uint16_t id) const {
    const ServerErr* error = FindValue(serverErrs, id);
    // Id 5 gives "SERVER_ERR_NAME[用户名不正确。]".
    return error ? fmt::format("{}[{}]", error->name, error->descr) : "";
}

ServerErr ServerErrorDescrs::serverErr(std::uint16_t id) const {
    const ServerErr* error = FindValue(serverErrs, id);
    // Returns a copy, which outlives a `Clear`. The empty record has id 0, just like "SUCCESS", so
    // tell an unknown code by its empty name.
    return error ? *error : ServerErr();
}

}  // namespace Drovik
