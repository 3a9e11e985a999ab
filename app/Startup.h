// The program's start-up sequence; returns the process exit code.
#pragma once

int RunDabrelle();
