// Interop peer of the object-graph tests: writes the reference dictionaries with the standard
// binary formatter and checks graphs written by our own writer.
//   mono NrbfInterop.exe write <all_kinds.bin> <empty.bin> <single.bin>
//   mono NrbfInterop.exe check <file>     (exit 0 when the graph equals the reference dictionary)
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Interop
{
    public enum GameMode { Relax = 0, Hunt = 3 }

    public static class Program
    {
        static Dictionary<byte, object> AllKinds()
        {
            var nested = new Dictionary<object, object>();
            nested[(byte)5] = "deep";
            var table = new Dictionary<object, object>();
            table["x"] = 1;
            table[7] = true;
            table["mode"] = GameMode.Relax;
            table["nested"] = nested;
            var d = new Dictionary<byte, object>();
            d[255] = "WobblyRoom";
            d[250] = true;
            d[215] = (byte)1;
            d[254] = 7;
            d[226] = (ushort)513;
            d[1] = new string[] { "a", "bc" };
            d[2] = new byte[] { 1, 2, 3 };
            d[3] = new int[] { 1, -2, 3 };
            d[4] = table;
            d[5] = GameMode.Hunt;
            d[6] = 4000000000u;
            d[7] = 18000000000000000000ul;
            d[8] = -5L;
            d[9] = (short)-3;
            d[10] = 1.5f;
            d[11] = 2.25;
            d[12] = 'Z';
            d[13] = (sbyte)-8;
            d[14] = null;
            d[15] = new Dictionary<object, object>();
            d[16] = new object[] { 1, "two", null };
            d[17] = "";
            d[18] = "h\u00e9\u4e16";
            return d;
        }

        static Dictionary<byte, object> Single()
        {
            var d = new Dictionary<byte, object>();
            d[1] = 5;
            return d;
        }

        static bool Same(object a, object b, string path)
        {
            if (a == null || b == null)
            {
                if (a == b) return true;
                Console.WriteLine("MISMATCH at " + path + ": null against " + (a ?? b));
                return false;
            }
            if (a.GetType() != b.GetType())
            {
                Console.WriteLine("MISMATCH at " + path + ": " + a.GetType() + " against " + b.GetType());
                return false;
            }
            if (a is IDictionary)
            {
                var x = (IDictionary)a;
                var y = (IDictionary)b;
                if (x.Count != y.Count)
                {
                    Console.WriteLine("MISMATCH at " + path + ": " + x.Count + " entries against " + y.Count);
                    return false;
                }
                foreach (DictionaryEntry e in x)
                {
                    if (!y.Contains(e.Key))
                    {
                        Console.WriteLine("MISMATCH at " + path + ": key " + e.Key + " missing");
                        return false;
                    }
                    if (!Same(e.Value, y[e.Key], path + "/" + e.Key)) return false;
                }
                return true;
            }
            if (a is Array)
            {
                var x = (Array)a;
                var y = (Array)b;
                if (x.Length != y.Length)
                {
                    Console.WriteLine("MISMATCH at " + path + ": length " + x.Length + " against " + y.Length);
                    return false;
                }
                for (int i = 0; i < x.Length; i++)
                    if (!Same(x.GetValue(i), y.GetValue(i), path + "[" + i + "]")) return false;
                return true;
            }
            if (!a.Equals(b))
            {
                Console.WriteLine("MISMATCH at " + path + ": " + a + " against " + b);
                return false;
            }
            return true;
        }

        static void Write(string file, object graph)
        {
            using (var stream = File.Create(file)) new BinaryFormatter().Serialize(stream, graph);
        }

        public static int Main(string[] args)
        {
            if (args.Length == 4 && args[0] == "write")
            {
                Write(args[1], AllKinds());
                Write(args[2], new Dictionary<byte, object>());
                Write(args[3], Single());
                return 0;
            }
            if (args.Length == 2 && args[0] == "check")
            {
                object graph;
                using (var stream = File.OpenRead(args[1])) graph = new BinaryFormatter().Deserialize(stream);
                if (!Same(AllKinds(), graph, "")) return 1;
                Console.WriteLine("OK");
                return 0;
            }
            Console.WriteLine("usage: write <all> <empty> <single> | check <file>");
            return 2;
        }
    }
}
