// zelk_decomp: the game's executable.
int main() { return 0; }
