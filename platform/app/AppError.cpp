/*
 * Carries the two texts of a raised error and provides the throw behind the silent abort.
 */
#include "platform/app/AppError.h"

namespace platform {

AppError::AppError(const QString &className, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_className(className)
    , m_message(message)
{
}

void abortSilently()
{
    throw SilentAbort();
}

} // namespace platform
