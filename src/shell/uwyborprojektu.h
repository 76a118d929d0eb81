#pragma once
// The project chooser raised after start: open a project, create one, or
// leave the program.  It cannot be closed in any other way.  It only tells
// what the user chose; the main window carries it out (and raises the
// chooser again when a file dialog was cancelled).
#include <QDialog>

#include <array>

class QLabel;
class TImageButton;

enum class ProjectChoice { Open, New, Exit };

class TFwyborProjektu : public QDialog {
    Q_OBJECT
public:
    explicit TFwyborProjektu(QWidget* parent = nullptr);

    QLabel* Image1;          // background picture
    TImageButton* ImageButton1;  // "Open project"
    TImageButton* ImageButton2;  // "New project"
    TImageButton* ImageButton3;  // "Exit"
    QLabel* Label1;          // captions below the buttons
    QLabel* Label2;
    QLabel* Label3;

    // The action chosen; Exit until one is.
    ProjectChoice Wybor() const { return wybor_; }
    // Set only by the three actions; until then every close is refused.
    bool MozeZamknac() const { return mozeZamknac_; }

public slots:
    void ImageButton1Click();  // open
    void ImageButton2Click();  // new
    void ImageButton3Click();  // exit
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish(ProjectChoice choice);

    ProjectChoice wybor_ = ProjectChoice::Exit;
    bool mozeZamknac_ = false;
};

// Shows the chooser modally over parent and frees it; the user's choice.
ProjectChoice ChooseProject(QWidget* parent = nullptr);
