/*
 * Forward-declares TSecond so includers can name it without its definition.
 */
#pragma once

class TSecond;
