#pragma once
// PLACEHOLDER until the variant button lands (its own branch replaces this file whole).
class VariantButton
{
};
