-- The texts of the order windows and the quantity formula editor: 2003 the
-- question before an order is stopped, resumed or deleted, 6059 a formula
-- that passed its check, 8022 the detail ledger asked on a class row of
-- a summary, and the check's refusals (6064 empty, 2144 an
-- operator at either end or a parenthesis followed wrongly, 6058 two
-- operators in a row, 2139 a division by 0, 2140 a constant of more than
-- one digit, 2142 a character of no name or operator, 2143 parentheses
-- that do not match).
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2003, '确定要%s该订单吗？', 'LANG_MSG_MESSAGE2003'),
    (1, 2139, '公式中不能除以零！', 'LANG_MSG_MESSAGE2139'),
    (1, 2140, '公式中的常数只能是一位数！', 'LANG_MSG_MESSAGE2140'),
    (1, 2142, '公式中有不能识别的字符！', 'LANG_MSG_MESSAGE2142'),
    (1, 2143, '公式中的括号不匹配！', 'LANG_MSG_MESSAGE2143'),
    (1, 2144, '公式的运算符位置不对！', 'LANG_MSG_MESSAGE2144'),
    (1, 6058, '公式中不能有连续的运算符！', 'LANG_MSG_MESSAGE6058'),
    (1, 6059, '公式正确。', 'LANG_MSG_MESSAGE6059'),
    (1, 6064, '公式不能为空！', 'LANG_MSG_MESSAGE6064'),
    (1, 8022, '这是一个类，不能查看明细账，请选择具体的项目！', 'LANG_MSG_MESSAGE8022');

INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 1199, '销售单价'),
    (1, 1200, '进货单价'),
    (1, 1279, '可用数量'),
    (1, 1383, '进货订单查询'),
    (1, 2814, '订单编号'),
    (1, 2815, '完成情况'),
    (1, 3117, '订单库存状况'),
    (1, 3118, '进货订货数量'),
    (1, 3119, '销售订货数量'),
    (1, 3188, '清除'),
    (1, 3189, '检查'),
    (1, 3190, '数量项目'),
    (1, 3191, '计算公式'),
    (1, 3192, '运算符'),
    (1, 3389, '账面库存数量');

-- The production templates' refusals: 2257 a template using its own
-- product, 2258 a template that does not exist.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2257, '商品不能组装或者拆分成自身。', 'LANG_MSG_MESSAGE2257'),
    (1, 2258, '没有这个生产模板，它可能已被删除。', 'LANG_MSG_MESSAGE2258');
