#include "face/forwarding_cycle.h"

namespace {

bool IsSet(const QString& s) {
    return !s.isEmpty() && s != u"-";
}

} // namespace

TForwardingCycle::TTick TForwardingCycle::Tick(int statusMode, const QString& callState,
                                               const TForwardingTexts& f,
                                               const std::function<QString(int)>& text) {
    TTick out;
    if (statusMode != -1 || callState != u"REL") return out;
    if (!normal_) {
        normal_ = true;
        out.showNormal = true;
        return out;
    }
    switch (counter_ % 6) {
    case 0:
        ++counter_;
        normal_ = false;
        return out;
    case 1:
        if (IsSet(f.follow)) {
            out.text = text(1113) + f.follow;
            return out;
        }
        ++counter_;
        [[fallthrough]];
    case 2:
        if (IsSet(f.cfu)) {
            out.text = text(1110) + f.cfu;
            counter_ = 0;
            return out;
        }
        ++counter_;
        [[fallthrough]];
    case 3:
        if (IsSet(f.cfb)) {
            out.text = text(1111) + f.cfb;
            ++counter_;
            normal_ = false;
            return out;
        }
        ++counter_;
        [[fallthrough]];
    case 4:
        if (IsSet(f.cfn)) out.text = text(1112) + f.cfn;
        ++counter_;
        normal_ = false;
        return out;
    default: // 5
        if (IsSet(f.babyDest)) out.text = text(1114) + f.babyDest;
        ++counter_;
        normal_ = false;
        return out;
    }
}
