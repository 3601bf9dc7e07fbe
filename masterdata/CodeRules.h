#pragma once

#include <QString>

#include <array>
#include <vector>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The four files whose codes are segmented by levels; the value is the row
// of table Len that holds their level lengths.
enum class CodedFile { Ware = 0, Subject = 1, Corp = 2, StoreRoom = 3 };

// Where a record dialog stands when it opens: the category it files under
// ("ALL" for none), the own code segment and how long that segment must be.
struct CodePosition
{
    QString category;
    QString segment;
    int segmentLength = 0;
};

// The levels of one coded file and every rule that follows from them. A
// category's code is the beginning of every code below it; the last level
// holds records only; a record's code is its category's code followed by one
// segment as long as the level below that category.
class CodeLevels
{
public:
    static constexpr int MaxLevels = 6;
    static inline const QString AllCategory = QStringLiteral("ALL");

    CodeLevels() = default;
    // The lengths end at the first one that is 0 or less.
    explicit CodeLevels(const std::vector<int> &lengths);
    static CodeLevels read(platform::db::Connection &db, CodedFile file);

    int count() const { return m_count; }
    // Length of level k (1-based); 0 outside 1..count.
    int levelLength(int k) const;
    // Cumulative length L(k); L(0) = 0.
    int cumulative(int k) const;
    int fullLength() const { return cumulative(m_count); }
    // The k with L(k) == length (0 for an empty code); -1 when none.
    int levelOf(int length) const;
    int levelOf(const QString &code) const { return levelOf(int(code.length())); }

    // A category has a level from 1 to count-1.
    bool isCategoryLength(int length) const;
    // Whether a sub-category may be made under the category (root: empty or
    // "ALL").
    bool allowsSubCategory(const QString &categoryCode) const;
    // Length of the segment that a sub-category or record under the category
    // takes; 0 when the category admits none.
    int childSegmentLength(const QString &categoryCode) const;

    // What the browser hands a record dialog for a new record: the category's
    // code padded with "^" to the next level, empty under the root.
    QString newRecordKey(const QString &categoryCode) const;
    // How a record dialog reads the key it is handed (new or edit).
    CodePosition position(const QString &key) const;
    // Full code of a record: category code (nothing for "ALL") + segment.
    static QString fullCode(const QString &category, const QString &segment);

    // Leading blanks that line category codes up in a dialog's category list:
    // up to the longest category code, "ALL" counted as 3 characters; none for
    // a code that is no category level.
    QString IndentByLevel(const QString &code) const;

private:
    std::array<int, MaxLevels> m_lengths{};
    int m_count = 0;
};

// A code moved from one category code to another keeps what follows the
// old category code: recode("01", "05", "0101001") == "0501001".
QString recodedCode(const QString &oldPrefix, const QString &newPrefix, const QString &code);

// Characters a code segment may hold: ASCII digits and letters; partner
// codes also take "-".
bool isCodeSegmentChar(QChar c, CodedFile file);
bool isValidCodeSegment(const QString &segment, CodedFile file);
// Store-room codes never contain "SHOP" in any letter case: those belong to
// the shops' retail counters.
bool containsShopMark(const QString &code);

} // namespace masterdata
