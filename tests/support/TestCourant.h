#pragma once
// Tests below the workspace set the current apiary and hive by hand; the program itself makes a
// box active through the workspace only.
#include "uApiBox.h"
#include "uProcessState.h"

struct TCourantPourTests {
    // box becomes the active box (nullptr: none).
    static void Rucher(TOBox *box) { RucherCourant.m_box = box; }
    // f becomes its box's current hive and its box the active one; nullptr clears the active
    // box's current hive.
    static void Ruche(TFigure *f)
    {
        if (!f) {
            if (TOBox *box = RucherCourant)
                box->Designe(nullptr);
            return;
        }
        if (TOBox *box = f->Box()) {
            box->Designe(f);
            RucherCourant.m_box = box;
        }
    }
};

namespace TestCourantDetail {
inline const ProcessState::Registration reinitialise([] { TCourantPourTests::Rucher(nullptr); });
} // namespace TestCourantDetail
