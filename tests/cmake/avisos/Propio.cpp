// Our own code with a warning: an else that reads as the outer if's but belongs to the inner one.
int Signo(int a, int b) {
    int r = 0;
    if (a > 0)
        if (b > 0)
            r = 1;
        else
            r = -1;
    return r;
}
