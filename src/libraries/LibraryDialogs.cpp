#include "libraries/LibraryDialogs.h"

#include <utility>

namespace {

SelectMachineRunner& SelectRunner() {
    static SelectMachineRunner runner;
    return runner;
}

RegCutParamsRunner& CutParamsRunner() {
    static RegCutParamsRunner runner;
    return runner;
}

RegLibraryRunner& MaterialRunner() {
    static RegLibraryRunner runner;
    return runner;
}

RegLibraryRunner& ToolRunner() {
    static RegLibraryRunner runner;
    return runner;
}

}  // namespace

SelectMachineRunner SetSelectMachineRunner(SelectMachineRunner runner) {
    SelectMachineRunner previous = std::move(SelectRunner());
    SelectRunner() = std::move(runner);
    return previous;
}

const SelectMachineRunner& GetSelectMachineRunner() {
    return SelectRunner();
}

RegCutParamsRunner SetRegCutParamsRunner(RegCutParamsRunner runner) {
    RegCutParamsRunner previous = std::move(CutParamsRunner());
    CutParamsRunner() = std::move(runner);
    return previous;
}

const RegCutParamsRunner& GetRegCutParamsRunner() {
    return CutParamsRunner();
}

RegLibraryRunner SetRegMaterialRunner(RegLibraryRunner runner) {
    RegLibraryRunner previous = std::move(MaterialRunner());
    MaterialRunner() = std::move(runner);
    return previous;
}

const RegLibraryRunner& GetRegMaterialRunner() {
    return MaterialRunner();
}

RegLibraryRunner SetRegToolRunner(RegLibraryRunner runner) {
    RegLibraryRunner previous = std::move(ToolRunner());
    ToolRunner() = std::move(runner);
    return previous;
}

const RegLibraryRunner& GetRegToolRunner() {
    return ToolRunner();
}
