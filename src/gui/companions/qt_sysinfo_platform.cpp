// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/companion_windows.h"

#include <QMessageBox>

namespace tepidex::companions {

QtSysInfoPlatform::QtSysInfoPlatform(launcher::SysInfoPlatform& native, QWidget* owner)
    : native_(native), owner_(owner) {}

long QtSysInfoPlatform::regOpenKey(launcher::RegKey root, const std::string& subKey,
                                   std::uint32_t options, std::uint32_t samDesired,
                                   launcher::RegKey& result) {
    return native_.regOpenKey(root, subKey, options, samDesired, result);
}

long QtSysInfoPlatform::regQueryValue(launcher::RegKey key, const std::string& valueName,
                                      std::uint32_t& type, std::uint8_t* data,
                                      std::uint32_t& size) {
    return native_.regQueryValue(key, valueName, type, data, size);
}

long QtSysInfoPlatform::regCloseKey(launcher::RegKey key) {
    return native_.regCloseKey(key);
}

bool QtSysInfoPlatform::fileExists(const std::string& fullPath) {
    return native_.fileExists(fullPath);
}

void QtSysInfoPlatform::startProgram(const std::string& path) {
    native_.startProgram(path);
}

void QtSysInfoPlatform::messageBox(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(title),
                    QString::fromLocal8Bit(text), QMessageBox::Ok, owner_.data());
    box.setObjectName(QStringLiteral("sysInfoMessage"));
    box.exec();
}

}  // namespace tepidex::companions
