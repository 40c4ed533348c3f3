/*
 * Sets up a document that tests can drive without a user. File prompts take their answers from a
 * queue, machine selection returns a preset result, and the constructor ties the document to the
 * frame and application it holds. The helpers write model files into the world's directory, and
 * opening one leaves a project ready for a test to act on.
 */
#include "app/doc/DocTestSupport.h"

#include "import/ModelFiles.h"
#include "platform/Messages.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"

int ScriptedFilePrompt::Prompt(tagFILEPROMPT& prompt) {
    asked.push_back(prompt);
    std::string answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // An exhausted queue and a queued empty string both cancel, leaving the prompt's path and
    // filter index as they came.
    if (answer.empty())
        return IDCANCEL;
    prompt.path = answer;
    prompt.filterIndex = answerFilterIndex;
    return IDOK;
}

int ScriptedMachineInfo::SelectMachine() {
    processesExistSeen = GetProcessesExist();
    calls.push_back("machine");
    // With a nonzero result but a zero id, success is returned and the current machine stays as it
    // was.
    if (result && selectMachineId) {
        SetCurrentMachineId(selectMachineId);
        EXPECT_EQ(1, SaveAndReload());
    }
    return result;
}

DocWorld::DocWorld() {
    // The same library as the world's manager, read again by the scripted one.
    EXPECT_EQ(1, info.Load(121, "Mill-A-queue"));
    w.context.SetMachineInfo(&info);
    w.context.SetProject(nullptr);
    doc.SetFrame(&frame);
    doc.SetApp(&app);
}

DocWorld::~DocWorld() {
    doc.SetFrame(nullptr);
}

std::string DocWorld::WriteBox(const std::string& name) {
    return w.dir.Write(name, BoxStl(40, 30, 10));
}

std::string DocWorld::WriteTetrahedron(const std::string& name) {
    V3dFile f;
    f.vertices = {0, 0, 0, 10000, 0, 0, 0, 10000, 0, 0, 0, 10000};
    // Four numbers per triangle, the third corner repeated as the fourth: 0, 2, 1, 1 is the base.
    f.faces = {0, 2, 1, 1, 0, 1, 3, 3, 1, 2, 3, 3, 0, 3, 2, 2};
    return w.dir.Write(name, f.Bytes());
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void DocWorld::OpenBoxWithProcess(const std::string& name) {
    ASSERT_EQ(1, doc.OpenDocumentFile(WriteBox(name)));
    CDivPart* part = doc.GetProject()->GetModel()->GetPart(0);
    ASSERT_NE(nullptr, part);
    CCutProc* proc = AddProcess(*part, PROC_ROUGHING, "Roughing", "6mm Square");
    ASSERT_NE(nullptr, proc);
    proc->m_pathType = 1;
    ASSERT_EQ(1, doc.GetProject()->SelectProcess(proc));
    frame.steps.clear();
}

CCutProc* DocWorld::AddProcess(CDivPart& part, int kind, const std::string& name, const std::string& tool) {
    // The world's helper takes the material from the world's own project.
    w.project.GetModel()->m_materialName = doc.GetProject()->GetModel()->m_materialName;
    return w.AddProcess(part, kind, name, tool);
}
