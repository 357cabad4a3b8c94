#include "app/MainApp.hpp"
int main() { return 0; }
