// A test that makes the toolkit report a caller's error fails, instead of passing with a
// critical message lost in its output.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/window.h>

TEST(ToolkitMessages, ACriticalMessageFailsTheTestThatCausedIt)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "messages");
    wxWindow* child = new wxWindow(frame, wxID_ANY);
    // GTK refuses a width below -1 with a critical message.
    EXPECT_NONFATAL_FAILURE(child->SetSize(0, 0, -5, 20), "Gtk-CRITICAL");
    child->SetSize(0, 0, 5, 20);
    frame->Destroy();
}
