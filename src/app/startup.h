#pragma once
// The program from its entry to the end of the event loop.
namespace App {
int Run(int argc, char** argv);
}
