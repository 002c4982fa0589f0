-- The texts of the price tracking and product code set windows: the
-- class delete's choice, the code dialog's captions and the refusals of a
-- new track.
INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 1203, '按类删除'),
    (1, 1205, '修改价格和折扣'),
    (1, 1351, '商品多套编号'),
    (1, 1362, '原编号'),
    (1, 1363, '新编号'),
    (1, 1368, '修改编号'),
    (1, 1402, '商品名称'),
    (1, 1417, '往来单位'),
    (1, 2855, '请选择删除的方式'),
    (1, 2856, '删除这一类商品的价格跟踪'),
    (1, 2857, '删除这一类往来单位的价格跟踪');

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2171, '确定要删除这条价格跟踪记录吗？', 'LANG_MSG_MESSAGE2171'),
    (1, 2268, '请选择往来单位！', 'LANG_MSG_MESSAGE2268'),
    (1, 2269, '请选择商品！', 'LANG_MSG_MESSAGE2269');
