#pragma once

class QWidget;

namespace platform {

// Qt's own file dialog shows sizes, kinds and dates from texts that its
// Chinese translation lacks and from the machine's locale; this gives a
// dialog that is about to show Chinese kinds ("文件夹", "XLSX 文件"), sizes
// in 字节/KB/MB and dates as "YYYY-MM-DD HH:mm". Other widgets are left
// alone. The application calls it for every window it shows.
void LocalizeFileDialog(QWidget *window);

} // namespace platform
