/*
 * Starts the sound before the box and ignores the box's answer.
 */
#include "admin/AdminRefusal.h"

#include "core/Sound.h"
#include "core/UntMsgBox.h"

void ShowRefusal(const AdminRefusal &refusal)
{
    PlayActionSound(5);
    ShowMsgBox(refusal.caption, refusal.icon, refusal.text, QStringLiteral("确定"));
}
