// SPDX-License-Identifier: GPL-3.0-or-later
// The companion window classes. Controls carry their control names as
// their objectName; indexed families (lblDisclaimer, Line1) share the name and carry an
// "index" property.
#pragma once

#include "tepidex/sysinfo_launcher.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class QTextDocument;

namespace tepidex::companions {

// The launcher's platform inside the Qt program: the native registry, file test and start,
// and a Qt message box (modal, one OK button, no icon) over the owner window.
class QtSysInfoPlatform final : public launcher::SysInfoPlatform {
public:
    QtSysInfoPlatform(launcher::SysInfoPlatform& native, QWidget* owner);

    long regOpenKey(launcher::RegKey root, const std::string& subKey, std::uint32_t options,
                    std::uint32_t samDesired, launcher::RegKey& result) override;
    long regQueryValue(launcher::RegKey key, const std::string& valueName, std::uint32_t& type,
                       std::uint8_t* data, std::uint32_t& size) override;
    long regCloseKey(launcher::RegKey key) override;
    bool fileExists(const std::string& fullPath) override;
    void startProgram(const std::string& path) override;
    void messageBox(const std::string& text, const std::string& title) override;

private:
    launcher::SysInfoPlatform& native_;
    QPointer<QWidget> owner_;
};

// The help window's document view: read-only, drawn whole and scaled uniformly so that
// its content height fills the view's height, against the view's top-left corner.
class HelpDocumentView : public QWidget {
    Q_OBJECT
public:
    explicit HelpDocumentView(QWidget* parent = nullptr);
    ~HelpDocumentView() override;

    const QTextDocument& document() const { return *document_; }
    qreal scale() const;           // about 0.845 at the view's height of 474 pixels
    QRectF document_rect() const;  // where the scaled content lies, in view coordinates

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal content_height() const;
    std::unique_ptr<QTextDocument> document_;
};

// The help window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    HelpDocumentView* OLE1() const { return ole1_; }
    QPushButton* Command1() const { return command1_; }

public slots:
    void Command1_Click();  // "Fechar": hides the window

private:
    HelpDocumentView* ole1_;
    QPushButton* command1_;
};

// The author window.
class AuthorWindow : public QWidget {
    Q_OBJECT
public:
    AuthorWindow();

    QPushButton* Command1() const { return command1_; }

public slots:
    void Command1_Click();  // "Fechar": hides the window

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap background_;
    QPushButton* command1_;
};

// The about window. `native` (not owned) replaces the operating system's
// platform for the launcher, e.g. in tests; by default the native one is used.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(launcher::SysInfoPlatform* native = nullptr);
    ~AboutWindow() override;

    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdSysInfo() const { return cmdSysInfo_; }

public slots:
    void cmdOK_Click();       // unloads the window
    void cmdSysInfo_Click();  // StartSysInfo

private:
    std::unique_ptr<launcher::SysInfoPlatform> ownNative_;
    std::unique_ptr<QtSysInfoPlatform> platform_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

}  // namespace tepidex::companions
