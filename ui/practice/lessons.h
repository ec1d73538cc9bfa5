#pragma once
// The lessons of practice mode (practice/lessons.h) as the window asks for them: by QString.

#include <QString>
#include <QStringList>

#include "practice/lessons.h"

namespace kp::ui::practice {

using kp::practice::Lesson;
using kp::practice::lessons;

const Lesson* findLesson(const QString& name);
QStringList lessonNames();

}  // namespace kp::ui::practice
