/*
 * Keeps one replaceable callback per library command; the getters return references to the slots
 * themselves, so a held reference also sees a runner installed later.
 */
#include "libraries/LibraryDialogs.h"

#include <utility>

namespace {

// The kind separates slots whose runner types are equal: material and tool both use
// RegLibraryRunner and would otherwise share one static.
enum RunnerKind { kSelectMachine, kRegCutParams, kRegMaterial, kRegTool };

// One installed runner per command.
template <RunnerKind Kind, class Runner>
Runner& Slot() {
    // Constructed at first use, so a runner can be installed even during the static initialisation
    // of another source file.
    static Runner runner;
    return runner;
}

template <RunnerKind Kind, class Runner>
Runner Install(Runner runner) {
    Runner previous = std::move(Slot<Kind, Runner>());
    // Assigned even when runner is empty, since a moved-from function has no specified content.
    Slot<Kind, Runner>() = std::move(runner);
    return previous;
}

}  // namespace

SelectMachineRunner SetSelectMachineRunner(SelectMachineRunner runner) {
    return Install<kSelectMachine>(std::move(runner));
}

const SelectMachineRunner& GetSelectMachineRunner() {
    return Slot<kSelectMachine, SelectMachineRunner>();
}

RegCutParamsRunner SetRegCutParamsRunner(RegCutParamsRunner runner) {
    return Install<kRegCutParams>(std::move(runner));
}

const RegCutParamsRunner& GetRegCutParamsRunner() {
    return Slot<kRegCutParams, RegCutParamsRunner>();
}

RegLibraryRunner SetRegMaterialRunner(RegLibraryRunner runner) {
    return Install<kRegMaterial>(std::move(runner));
}

const RegLibraryRunner& GetRegMaterialRunner() {
    return Slot<kRegMaterial, RegLibraryRunner>();
}

RegLibraryRunner SetRegToolRunner(RegLibraryRunner runner) {
    return Install<kRegTool>(std::move(runner));
}

const RegLibraryRunner& GetRegToolRunner() {
    return Slot<kRegTool, RegLibraryRunner>();
}
