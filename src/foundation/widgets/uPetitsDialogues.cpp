/*
 * Runs the four installers of the small dialogs one after another.
 */
#include "uPetitsDialogues.h"

#include "uChoix.h"
#include "uDelayMsg.h"
#include "uGetDate.h"
#include "uGetStr.h"

void InstallPetitsDialogues()
{
    InstallChoixForm();
    InstallGetStrForm();
    InstallGetDateForm();
    InstallDelayMsgForm();
}
