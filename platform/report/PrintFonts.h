#pragma once

#include <QString>
#include <QStringList>

namespace platform::report {

// A PDF carries, for each embedded glyph, the character it stands for, and
// Qt takes the lowest code point that the font maps to the glyph. The
// Chinese fonts map radicals and rare characters to the glyphs of common
// ones, so a PDF would read 页 as ⻚ and 胶 as 㬵, and text copied out of it
// or searched in it would not match. For such a family we register a copy
// whose character map leaves those lower code points out, under a name of
// its own, and print with it first; characters it leaves out still come
// from the original family.
//
// The families to print a text of the given family and weight with, best
// first. Only the faces of the weight asked for are copied and registered
// (a copy of a Chinese face is as large as the face), when first asked; the
// copies are written once into the user's cache folder.
QStringList printFamilies(const QString &family, bool bold = false);

// The copy of one font face with the shadowing code points left out and
// the given family name; empty when the face needs no copy or cannot be
// read. Exposed for tests.
QByteArray cleanCharacterMap(const QByteArray &fontFile, int faceIndex, const QString &newFamily);

} // namespace platform::report
