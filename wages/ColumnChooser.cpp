/*
 * Lays the chooser's result out in the shared Report arrays, with slot positions and counts that
 * depend on the report kind.
 */
#include "wages/ColumnChooser.h"

#include "core/PrintRequest.h"

namespace wages {

namespace {

// Moves the caller's index on, so a second list continues after the first; columns beyond slot 50
// are dropped.
void put(int &index, const ColumnList &list)
{
    for (int i = 0; i < list.fields.size() && index <= 50; ++i, ++index) {
        ReportCaptions[index] = list.captions.value(i);
        ReportFields[index] = list.fields.value(i);
    }
}

} // namespace

void WriteChooserOutput(const ChooserChoice &choice)
{
    if (!choice.name.trimmed().isEmpty())
        ReportTitle = choice.name.trimmed();
    const int chosen = static_cast<int>(choice.chosen.fields.size());
    const int keys = static_cast<int>(choice.keys.fields.size());
    int index = 0;
    if (choice.kind == QLatin1String("2") || choice.kind == QLatin1String("3") || choice.kind == QLatin1String("4")) {
        const bool assetList = choice.kind == QLatin1String("4");
        // Kinds 2 and 3 leave slots 0 to 3 alone. The count is the last used index: three columns
        // fill 4 to 6 and give 6, while kind 4 fills 0 to 2 and gives 2.
        index = assetList ? 0 : 4;
        put(index, choice.chosen);
        ReportColumnCount = QString::number(assetList ? chosen - 1 : chosen + 3);
        const int available = static_cast<int>(choice.available.fields.size());
        for (int i = 0; i < available && i < 50; ++i) {
            ReportExtraCaptions[i + 1] = choice.available.captions.value(i);
            ReportExtraFields[i + 1] = choice.available.fields.value(i);
        }
        ReportExtraCount = QString::number(available);
        return;
    }
    if (choice.kind == QLatin1String("6")) {
        ReportCaptions[0] = choice.direction;
        ReportFields[0].clear();
        index = 1;
    }
    put(index, choice.keys);
    put(index, choice.chosen);
    ReportColumnCount = QString::number(chosen + keys - 1);
    // For kind 6 this is the slot right after the last column: two keys and three values fill 1 to
    // 5, and slot 6 holds 2.
    if (chosen + keys + 1 <= 50)
        ReportCaptions[chosen + keys + 1] = QString::number(keys);
    ReportExtraCount = QStringLiteral("Ok");
}

} // namespace wages
