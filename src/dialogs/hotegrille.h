#pragma once
#include "mycoolgrid.h"

namespace cofrelis {

class FrmPop;

// What the entry dialogs need of the main window: its grid, and the reload of the grid from the
// database after they stored a change.
class HoteGrille
{
public:
    virtual ~HoteGrille() = default;

    virtual MyCoolGrid *MG() const = 0;
    virtual void MemoriserMG() = 0;
    virtual void ChargerMG() = 0;
    virtual void RaffraichirMG() = 0;
    // The icon picker, created at its first use; none by default.
    virtual FrmPop *Pop() { return nullptr; }

    // The reload after a stored change: drawing off, then MemoriserMG, Clear, ChargerMG and
    // RaffraichirMG, in this order. The main window switches drawing back on when the dialog
    // has closed.
    void rechargerGrille()
    {
        MG()->setRedraw(false);
        MemoriserMG();
        MG()->Clear();
        ChargerMG();
        RaffraichirMG();
    }
};

} // namespace cofrelis
