// A fake of the guides' service: records the guides asked for; `riesce` false plays a
// guide that is not installed.
#pragma once

#include "Services.h"

#include <QStringList>

namespace numerillo::test {

struct FakeGuida final : GuideService {
    bool riesce = true;
    QStringList aperte;
    bool openGuide(const QString &guida) override {
        aperte << guida;
        return riesce;
    }
};

} // namespace numerillo::test
