// Project chooser: refuses every close until one of its three actions ran
// and tells which; the main window opens or creates the project and raises
// the chooser again when the file dialog was cancelled.
#include <QCloseEvent>
#include <QLabel>

#include "controls/ButtonComps.h"
#include "shell/uwyborprojektu.h"
#include "shell_support.h"

namespace {

using namespace shelltest;
using platform::testing::OnModal;
using platform::testing::QueueFileName;

class ProjectChooser : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeForm();
        project_ = Folder() + QStringLiteral("p.kpj");
        Project().SaveToFile(project_);
    }

    // Shows the chooser through the modal layer with act inside it, and
    // returns ChooseProject's result.  act must end with an action that
    // closes the chooser.
    ProjectChoice Choose(const std::function<void(TFwyborProjektu&)>& act)
    {
        OnModal(QStringLiteral("TFwyborProjektu"), [&](QDialog& d) { act(static_cast<TFwyborProjektu&>(d)); });
        const ProjectChoice result = ChooseProject();
        EXPECT_TRUE(platform::testing::UnhandledModals().isEmpty());
        return result;
    }

    // The main window's prompt after start, the chooser answered by each
    // act in turn (the last one again for every later showing); how often
    // it was shown.
    int Prompt(const std::vector<std::function<void(TFwyborProjektu&)>>& acts)
    {
        int shown = 0;
        OnModal(QStringLiteral("TFwyborProjektu"), [&](QDialog& d) {
            acts[std::min(size_t(shown), acts.size() - 1)](static_cast<TFwyborProjektu&>(d));
            ++shown;
        });
        Form().Timer1Timer();
        EXPECT_TRUE(platform::testing::UnhandledModals().isEmpty())
            << platform::testing::UnhandledModals().join(u',').toStdString();
        return shown;
    }

    QString project_;
};

TEST_F(ProjectChooser, LooksAsSpecified)
{
    TFwyborProjektu c;
    EXPECT_EQ(c.size(), QSize(515, 302));
    EXPECT_TRUE(c.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(c.Wybor(), ProjectChoice::Exit);
    EXPECT_FALSE(c.MozeZamknac());
    EXPECT_EQ(c.Label1->text(), QStringLiteral("Open project"));
    EXPECT_EQ(c.Label2->text(), QStringLiteral("New project"));
    EXPECT_EQ(c.Label3->text(), QStringLiteral("Exit"));
    TImageButton* buttons[] = {c.ImageButton1, c.ImageButton2, c.ImageButton3};
    QLabel* labels[] = {c.Label1, c.Label2, c.Label3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->size(), QSize(100, 100));
        EXPECT_GT(labels[i]->y(), buttons[i]->geometry().bottom());  // caption below its button
        if (i > 0) {
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x());
        }
    }
}

TEST_F(ProjectChooser, RefusesToCloseUntilAnActionRan)
{
    bool stayedOpen = false;
    const ProjectChoice result = Choose([&](TFwyborProjektu& c) {
        c.close();  // the window's own close command (Alt+F4)
        const bool afterClose = c.isVisible();
        c.reject();  // Escape
        const bool afterEscape = c.isVisible();
        QCloseEvent event;
        QCoreApplication::sendEvent(&c, &event);
        stayedOpen = afterClose && afterEscape && c.isVisible() && !event.isAccepted();
        c.ImageButton3Click();  // Exit
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, ProjectChoice::Exit);
}

TEST_F(ProjectChooser, CancelledDialogsBringItBack)
{
    struct Case {
        const char* name;
        void (TFwyborProjektu::*action)();
    } cases[] = {{"open", &TFwyborProjektu::ImageButton1Click}, {"new", &TFwyborProjektu::ImageButton2Click}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MakeForm();
        // No file name queued: the dialog is cancelled, and the chooser
        // comes back; Exit then leaves.
        const int shown = Prompt({[&](TFwyborProjektu& c) { (c.*k.action)(); },
                                  [](TFwyborProjektu& c) { c.ImageButton3Click(); }});
        EXPECT_EQ(shown, 2);
        EXPECT_FALSE(Form().ProjectOpen());
    }
}

TEST_F(ProjectChooser, OpenOrNewWithAFileOpensTheProject)
{
    struct Case {
        const char* name;
        bool clickCaption;
        int index;
    } cases[] = {{"open button", false, 0}, {"open caption", true, 0}, {"new button", false, 1},
                 {"new caption", true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MakeForm();
        QueueFileName(project_);
        const int shown = Prompt({[&](TFwyborProjektu& c) {
                                      QWidget* target =
                                          k.clickCaption ? static_cast<QWidget*>(k.index == 0 ? c.Label1 : c.Label2)
                                                         : static_cast<QWidget*>(k.index == 0 ? c.ImageButton1
                                                                                              : c.ImageButton2);
                                      QTest::mouseClick(target, Qt::LeftButton);
                                      EXPECT_FALSE(c.isVisible());
                                      EXPECT_EQ(c.Wybor(), k.index == 0 ? ProjectChoice::Open : ProjectChoice::New);
                                  },
                                  [](TFwyborProjektu& c) { c.ImageButton3Click(); }});
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(Form().ProjectOpen());
        EXPECT_EQ(Form().windowTitle(), QStringLiteral("Pitrova [ p.kpj ] "));
    }
}

TEST_F(ProjectChooser, ExitByCaption)
{
    const ProjectChoice result = Choose([](TFwyborProjektu& c) {
        QTest::mouseClick(c.Label3, Qt::LeftButton);
        if (c.isVisible())
            c.ImageButton3Click();
    });
    EXPECT_EQ(result, ProjectChoice::Exit);
}

}  // namespace
