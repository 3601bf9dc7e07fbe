#pragma once

#include <QString>

// The result of the last message window: 1 for the first button, 2 for the
// second button, Esc or closing.
extern int MsgResult;

// The program's modal message window. icon is "W" warning, "I" information,
// "Q" question or "S" stop; the first button's caption gets "(&O)", the
// second's "(&Q)"; an empty caption hides that button. The caption argument
// is not shown: the window has no title bar. Returns MsgResult.
int ShowMsgBox(const QString &caption, const QString &icon, const QString &text, const QString &firstButton = {},
    const QString &secondButton = {});
