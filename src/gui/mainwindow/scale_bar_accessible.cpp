// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "tepidex/scale_bar.h"

namespace tepidex {
namespace {

// Qt's own scroll-bar interface reports the widget's offset from the Min end, which means
// nothing to the user and runs backwards on the reversed temperature scales. This one
// reports the reading in the user's units and the caption shown beside the scale.
class ScaleBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScaleBarAccessible(ScaleBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description) {
            return bar()->reading_caption();
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->reading(); }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok) bar()->set_reading(v);
    }
    QVariant maximumValue() const override { return bar()->reading_max(); }
    QVariant minimumValue() const override { return bar()->reading_min(); }
    QVariant minimumStepSize() const override { return bar()->reading_step(); }

private:
    ScaleBar* bar() const { return static_cast<ScaleBar*>(widget()); }
};

QAccessibleInterface* scale_bar_factory(const QString& key, QObject* object) {
    if (key == QLatin1String(ScaleBar::staticMetaObject.className()) && object->isWidgetType()) {
        return new ScaleBarAccessible(static_cast<ScaleBar*>(object));
    }
    return nullptr;
}

}  // namespace

void install_scale_bar_accessibility() {
    QAccessible::installFactory(scale_bar_factory);
}

}  // namespace tepidex
