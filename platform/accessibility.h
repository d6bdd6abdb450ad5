// What screen readers read of the windows: window roles, group and button names, entry fields.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// Gives Qt the accessible interfaces of our forms, radio groups, picture buttons, line edits and
// date fields.
QAccessibleInterface* platformAccessibleFactory(const QString& className, QObject* object);
