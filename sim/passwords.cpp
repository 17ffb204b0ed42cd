// The line's password: SETPASS.
#include "pbx_sim.h"

#include "link/codec.h"
#include "pbx_client.h"

using namespace Veld;

namespace {
// A request value by its whole name: "Pass" is also the end of "OldPass".
QByteArray WholeValue(const QByteArray& unit, const QByteArray& name) {
    const QByteArray key = " " + name + "=\"";
    const qsizetype at = unit.indexOf(key);
    if (at < 0) return {};
    return TCallModel::Value(unit.mid(at + 1), name.constData());
}

} // namespace

void TPbxSim::SetPass(TClient* c, const QByteArray& unit) {
    const QByteArray head =
        "<ans Type=\"SETPASS\" Handle=\"" + QByteArray::number(c->handle) + "\" Act=\"SET\"";
    auto ret = [&](const char* r) { Answer(c, head + " Ret=\"" + r + "\" />"); };
    if (GetAttribute(unit, "Act") != "SET") return ret("BADACT");
    if (!c->cmd) return ret("BADRIGHTS");
    TSimUser* u = nullptr;
    for (TSimUser& x : Scenario.Users)
        if (x.Name == c->user) u = &x;
    const QByteArray pass = WholeValue(unit, "Pass");
    if (!u || u->Pass != WholeValue(unit, "OldPass")) {
        Log(c->line, "Password change of " + c->user + " refused");
        return ret("BADPASS");
    }
    if (pass.isEmpty()) return ret("BADPASS");
    // The next OPEN takes the new password; sessions already open stay.
    u->Pass = pass;
    Log(c->line, "Password of " + c->user + " changed");
    ret("OK");
}
