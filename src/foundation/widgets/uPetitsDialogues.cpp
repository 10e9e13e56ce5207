#include "uPetitsDialogues.h"

#include "uChoix.h"
#include "uDelayMsg.h"
#include "uGetStr.h"

void InstallPetitsDialogues()
{
    InstallChoixForm();
    InstallGetStrForm();
    InstallDelayMsgForm();
}
