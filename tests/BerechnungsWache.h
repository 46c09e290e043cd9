#pragma once
// Ends a wait for a computation that would never end as a test failure: once the time is up and a
// computation still counts as running, the running flag is cleared, so that the test goes on and
// reports instead of hanging.
#include "compute/Berechnung.h"
#include "compute/KartenZeichnenInfo.h"

#include <QTimer>
#include <gtest/gtest.h>

class TBerechnungsWache {
public:
    explicit TBerechnungsWache(int millisekunden) {
        uhr_.setSingleShot(true);
        QObject::connect(&uhr_, &QTimer::timeout, &uhr_, [] {
            if (!BerechnungLaeuft) return;
            ADD_FAILURE() << "the wait for the computation does not end";
            FortschrittBeenden();
        });
        uhr_.start(millisekunden);
    }

private:
    QTimer uhr_;
};
