// A program to type into, for the end-to-end test: one text field in a window titled
// "kemro-e2e", whose text is written to the file named on the command line after every change
// (whole, then renamed over the old one), so that the test reads what the user would see. When a
// file <that file>.shot appears, the window saves a picture of itself to the path it names (for
// the README's screenshot) and removes it.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QLineEdit field;
    field.setWindowTitle("kemro-e2e");
    field.resize(400, 60);
    QObject::connect(&field, &QLineEdit::textChanged, [&out](const QString& text) {
        QSaveFile file(out);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
            file.commit();
        }
    });
    QTimer shots;
    QObject::connect(&shots, &QTimer::timeout, [&field, &out] {
        QFile request(out + ".shot");
        if (!request.open(QIODevice::ReadOnly)) return;
        const QString picture = QString::fromUtf8(request.readAll()).trimmed();
        request.remove();
        field.grab().save(picture);
    });
    shots.start(100);
    field.show();
    field.activateWindow();
    field.setFocus();
    return app.exec();
}
