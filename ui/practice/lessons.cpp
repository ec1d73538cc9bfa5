/*
 * Wraps the practice lesson lookup and name list for QString, converting through std::string both
 * ways.
 */
#include "ui/practice/lessons.h"

namespace kp::ui::practice {

const Lesson* findLesson(const QString& name) { return kp::practice::findLesson(name.toStdString()); }

QStringList lessonNames() {
    QStringList out;
    for (const std::string& name : kp::practice::lessonNames()) out << QString::fromStdString(name);
    return out;
}

}  // namespace kp::ui::practice
