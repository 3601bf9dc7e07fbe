/*
 * Turns the level lengths of a coded file into the rules for its codes: which lengths are
 * categories, how long the next segment is, and how a code splits into category and segment.
 * Nearly all of it rests on cumulative and levelOf, which translate between a level and a total
 * code length. The level is judged by length alone; whether a code exists is never looked up. The
 * examples below use lengths 2, 2, 3, whose totals are 2, 4 and 7.
 */
#include "masterdata/CodeRules.h"

#include "platform/db/Connection.h"

namespace masterdata {

CodeLevels::CodeLevels(const std::vector<int> &lengths)
{
    for (const int length : lengths) {
        if (length <= 0 || m_count == MaxLevels)
            break;
        m_lengths[m_count++] = length;
    }
}

CodeLevels CodeLevels::read(platform::db::Connection &db, CodedFile file)
{
    const auto rows = db.select(QStringLiteral("SELECT Len1,Len2,Len3,Len4,Len5,Len6 FROM Len WHERE TypeName = ?"),
                                {int(file)});
    // A file without a row in Len gets no levels, so every segment length is 0 and no sub-category
    // is allowed.
    if (rows.empty())
        return {};
    std::vector<int> lengths;
    for (int i = 0; i < MaxLevels; ++i)
        lengths.push_back(rows.front().value(i).toInt());
    return CodeLevels(lengths);
}

int CodeLevels::levelLength(int k) const
{
    return k >= 1 && k <= m_count ? m_lengths[k - 1] : 0;
}

int CodeLevels::cumulative(int k) const
{
    int total = 0;
    for (int i = 1; i <= k && i <= m_count; ++i)
        total += m_lengths[i - 1];
    return total;
}

int CodeLevels::levelOf(int length) const
{
    // Starts at 0 so that an empty code gives level 0. Length 4 gives level 2, while length 3
    // falls between levels and gives -1.
    for (int k = 0; k <= m_count; ++k) {
        if (cumulative(k) == length)
            return k;
    }
    return -1;
}

bool CodeLevels::isCategoryLength(int length) const
{
    const int k = levelOf(length);
    // The last level is left out because it holds records: lengths 2 and 4 are categories, 7 is
    // not.
    return k >= 1 && k <= m_count - 1;
}

static bool isRoot(const QString &categoryCode)
{
    return categoryCode.isEmpty() || categoryCode == CodeLevels::AllCategory;
}

bool CodeLevels::allowsSubCategory(const QString &categoryCode) const
{
    const int k = isRoot(categoryCode) ? 0 : levelOf(categoryCode);
    // The child must itself be above the last level: "01" may have a sub-category, "0101" may hold
    // only records.
    return k >= 0 && k + 1 <= m_count - 1;
}

int CodeLevels::childSegmentLength(const QString &categoryCode) const
{
    if (isRoot(categoryCode))
        return levelLength(1);
    const int k = levelOf(categoryCode);
    return k >= 1 && k < m_count ? levelLength(k + 1) : 0;
}

QString CodeLevels::newRecordKey(const QString &categoryCode) const
{
    if (isRoot(categoryCode))
        return {};
    // "0101" becomes "0101^^^". The padding gives the key the length of a full code, so that
    // position can find its level and split it.
    return categoryCode + QString(childSegmentLength(categoryCode), QLatin1Char('^'));
}

CodePosition CodeLevels::position(const QString &key) const
{
    const int j = key.isEmpty() ? -1 : levelOf(key);
    // An empty key, or one whose length fits no level, opens at the root with an empty segment.
    // "0101^^^" instead splits into category "0101" and segment "^^^" of length 3.
    if (j < 1)
        return {AllCategory, {}, levelLength(1)};
    const int parentLength = cumulative(j - 1);
    return {j == 1 ? AllCategory : key.left(parentLength), key.mid(parentLength), levelLength(j)};
}

QString CodeLevels::fullCode(const QString &category, const QString &segment)
{
    return isRoot(category) ? segment : category + segment;
}

QString CodeLevels::IndentByLevel(const QString &code) const
{
    const int longest = cumulative(m_count - 1);
    // With a longest category code of 4, "01" gets two blanks, "ALL" one and "0101" none. Other
    // lengths count as the longest and so get none.
    const int length = code == AllCategory ? 3 : (isCategoryLength(int(code.length())) ? int(code.length()) : longest);
    return QString(qMax(0, longest - length), QLatin1Char(' '));
}

QString recodedCode(const QString &oldPrefix, const QString &newPrefix, const QString &code)
{
    if (!code.startsWith(oldPrefix))
        return code;
    return newPrefix + code.mid(oldPrefix.length());
}

bool isCodeSegmentChar(QChar c, CodedFile file)
{
    const char16_t u = c.unicode();
    // Spelled-out ASCII ranges keep out full-width digits and non-Latin letters, which QChar's own
    // letter and digit tests would accept.
    const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return alnum || (file == CodedFile::Corp && u == '-');
}

bool isValidCodeSegment(const QString &segment, CodedFile file)
{
    // An empty segment passes, since this looks only at characters; its length has to be checked
    // separately.
    for (const QChar c : segment) {
        if (!isCodeSegmentChar(c, file))
            return false;
    }
    return true;
}

bool containsShopMark(const QString &code)
{
    return code.contains(QLatin1String("SHOP"), Qt::CaseInsensitive);
}

} // namespace masterdata
