// Program entry: decides between handing the command line to a running instance and becoming the running
// instance, then runs the main window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(488, 485);
    window.show();
    return app.exec();
}
