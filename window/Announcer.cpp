// Announcing a label's new text: an announcement event where Qt has one, else a notification shown anew.
#include "window/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QtGlobal>

namespace zelqorin {

namespace {

constexpr const char* kArea = "zelqorinSpokenArea";

// A label whose name is its text, with the role of a notification.
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

void Announcer::speakFor(QLabel* label, QWidget* area)
{
    if (label != nullptr) {
        label->setProperty(kAnnounced, true);
    }
    area->setProperty(kArea, true);
}

void Announcer::announce(QLabel* label)
{
    // The toolkit passes the event on only while a screen reader listens.
    if (label->text().isEmpty()) {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(label, label->text());
#else
    // Orca speaks a notification as it is shown, whatever has the focus.
    QAccessibleEvent event(label, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* Announcer::factory(const QString& className, QObject* object)
{
    // Where announcements are events of their own, the labels are notifications all the same:
    // Orca 47 drops an event that an application sends within a tenth of a second of another of
    // its kind, unless it comes from a notification, and the digits are announced just after
    // the message.
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("QLabel") && object->property(kAnnounced).toBool()) {
        return new NotificationAccessible(static_cast<QLabel*>(object));
    }
    // Orca names a notification's role unless it stands in a status bar.
    if (object->property(kArea).toBool() && className == QLatin1String(object->metaObject()->className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    }
    return nullptr;
}

} // namespace zelqorin
