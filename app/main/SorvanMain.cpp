// Program entry of Sorvan.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sorvan");
    QLabel window("Sorvan");
    window.setWindowTitle("Sorvan");
    window.resize(400, 200);
    window.show();
    return app.exec();
}
